// Kept only while tests/game/cli still names this file; the settings live in
// tests/support/MesaSanitizerOptions.cpp.
#include "../../support/MesaSanitizerOptions.cpp"
