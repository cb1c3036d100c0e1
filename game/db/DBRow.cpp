/*
 * Cuts one comma-separated row into columns and converts them to typed values on request. The
 * typed readers take their column through Text, which trims what Raw returns, and pass it to a
 * DBParse function. Those functions report failure by returning false, and the reader turns that
 * into a CommonDBError naming section, row and column. Columns are views into the caller's text,
 * so that text must outlive the row and every view taken from it.
 */
#include "game/db/DBRow.h"

#include "game/db/CommonDBError.h"
#include "game/lang/GameDic.h"

#include <charconv>
#include <cmath>

namespace {

// A fixed ASCII set keeps trimming independent of the locale and well defined for negative char
// values, such as UTF-8 bytes.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Long bad values are cut in messages so that a corrupt document cannot flood the log.
std::string Quote(std::string_view text) {
    constexpr std::size_t Max = 60;
    if (text.size() <= Max)
        return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, Max)) + "...'";
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Returns a view into the same text; input made only of blanks gives an empty view.
std::string_view DBTrim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// The whole text must be one decimal int: "+5" and "-5" pass, while "+-5", "12a" and "2147483648"
// fail. On failure value is untouched.
bool DBParseInt(std::string_view text, int& value) {
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '+')
        pos = 1; // from_chars takes "-" but not "+"
    else if (!text.empty() && text[0] == '-')
        pos = 1;
    if (pos >= text.size() || !IsDigit(text[pos]))
        return false;
    // Only the plus is skipped; a minus must stay for from_chars to negate. Reading text[0] is
    // valid because empty text was rejected above.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    int parsed = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, parsed, 10);
    if (ec != std::errc() || ptr != end)
        return false;
    value = parsed;
    return true;
}

bool DBParseFloat(std::string_view text, float& value) {
    std::size_t pos = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        pos = 1;
    // A digit or a point must follow the sign: this keeps out "inf", "nan" and a second sign.
    if (pos >= text.size() || !(IsDigit(text[pos]) || text[pos] == '.'))
        return false;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    float parsed = 0;
    // Exponents are accepted, so "1e3" gives 1000, while "1e39" is out of float range and fails. A
    // lone "." passes the check above but is refused here.
    const auto [ptr, ec] = std::from_chars(begin, end, parsed, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool DBParseBool(std::string_view text, bool& value) {
    if (EqualsNoCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsNoCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

// A row with n commas gives n + 1 columns, empty ones included: "a,,b," becomes "a", "", "b" and
// "".
DBRow::DBRow(std::string_view section, int rowIndex, std::string_view text)
    : m_section(section), m_row(rowIndex) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            m_columns.push_back(text.substr(start));
            break;
        }
        m_columns.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// Always throws, so the readers need no return path after it. The column index is zero-based.
void DBRow::Fail(int index, std::string_view name, std::string_view what) const {
    throw CommonDBError(std::string(m_section) + " row " + std::to_string(m_row) + " column " +
                        std::to_string(index) + " (" + std::string(name) + "): " + std::string(what));
}

void DBRow::FailRow(std::string_view what) const {
    throw CommonDBError(std::string(m_section) + " row " + std::to_string(m_row) + ": " + std::string(what));
}

// Checks a minimum only; callers decide what to do about extra columns.
void DBRow::Require(int columns) const {
    if (Count() < columns)
        FailRow(std::to_string(Count()) + (Count() == 1 ? " column" : " columns") + " where " +
                std::to_string(columns) + " are needed");
}

// The bounds check also covers columns beyond what Require guaranteed.
std::string_view DBRow::Raw(int index, std::string_view name) const {
    if (index < 0 || index >= Count())
        Fail(index, name, "missing (the row has " + std::to_string(Count()) + " columns)");
    return m_columns[static_cast<std::size_t>(index)];
}

std::string_view DBRow::Text(int index, std::string_view name) const {
    return DBTrim(Raw(index, name));
}

std::string DBRow::Translated(int index, std::string_view name) const {
    return GameDic::db(Text(index, name));
}

int DBRow::Int(int index, std::string_view name) const {
    const std::string_view text = Text(index, name);
    int value = 0;
    if (!DBParseInt(text, value))
        Fail(index, name, Quote(text) + " is not an integer");
    return value;
}

float DBRow::Float(int index, std::string_view name) const {
    const std::string_view text = Text(index, name);
    float value = 0;
    if (!DBParseFloat(text, value))
        Fail(index, name, Quote(text) + " is not a number");
    return value;
}

bool DBRow::Bool(int index, std::string_view name) const {
    const std::string_view text = Text(index, name);
    bool value = false;
    if (!DBParseBool(text, value))
        Fail(index, name, Quote(text) + " is not True or False");
    return value;
}
