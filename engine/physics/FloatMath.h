#pragma once

// The single-precision functions whose results differ between C libraries and processors
// (glibc's acosf, asinf, atan2f, atanf, tanf and tanhf part by 1-3 ulp between x86-64 and
// arm64). They are computed here in double precision from additions, multiplications,
// divisions and square roots only, which IEEE 754 rounds the same everywhere, then rounded
// once to float: the results are the same on every processor and C library, and correctly
// rounded but for inputs within about 2^-40 of a rounding boundary.
//
// Every binary that links engine_physics takes these definitions whole (a whole-archive link),
// under the C names too, with hidden visibility: every call to atan2f, std::atan2(float, float)
// and so on in our code and in Bullet resolves to them at link time, ahead of libm, and a
// shared library (the game as libmain.so on Android) keeps them to itself.
extern "C" {
float mc_acosf(float x) noexcept;
float mc_asinf(float x) noexcept;
float mc_atanf(float x) noexcept;
float mc_atan2f(float y, float x) noexcept;
float mc_tanf(float x) noexcept;
float mc_tanhf(float x) noexcept;
}
