// One data row of the game database split into its columns, with the strict
// number readers of the document format. Every failure is a CommonDBError
// whose message names the section, the row, the column and the bad text:
//   "Missions row 3 column 14 (LapCount): 'x' is not an integer"
// Rows are split at every "," (no quoting); columns are trimmed of
// surrounding white space unless read raw.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class DBRow {
public:
    // `section` and `rowIndex` (counted from 0, the heading row excluded) only name the row in messages.
    DBRow(std::string_view section, int rowIndex, std::string_view text);

    int Count() const { return static_cast<int>(m_columns.size()); }
    std::string_view SectionName() const { return m_section; }
    int RowIndex() const { return m_row; }

    // Fails unless the row has at least `columns` columns.
    void Require(int columns) const;

    // Column `index` as written (untrimmed); the row must have it.
    std::string_view Raw(int index, std::string_view name) const;
    // Column `index` trimmed of surrounding white space.
    std::string_view Text(int index, std::string_view name) const;
    // Column `index` trimmed and passed through the dictionary's database lookup.
    std::string Translated(int index, std::string_view name) const;
    // Plain decimal with an optional sign, within int range.
    int Int(int index, std::string_view name) const;
    // Invariant decimal ("." point, optional sign and exponent), finite and within float range.
    float Float(int index, std::string_view name) const;
    // "True" or "False" in any letter case.
    bool Bool(int index, std::string_view name) const;

    // An error about column `index`: "<section> row <r> column <c> (<name>): <what>".
    [[noreturn]] void Fail(int index, std::string_view name, std::string_view what) const;
    // An error about the whole row: "<section> row <r>: <what>".
    [[noreturn]] void FailRow(std::string_view what) const;

private:
    std::string_view m_section;
    int m_row;
    std::vector<std::string_view> m_columns;
};

// Text without surrounding ASCII white space (space, tab, CR, LF, VT, FF).
std::string_view DBTrim(std::string_view text);

// Strict invariant number readers; false when `text` (already trimmed) is not entirely a valid value.
bool DBParseInt(std::string_view text, int& value);
bool DBParseFloat(std::string_view text, float& value);
bool DBParseBool(std::string_view text, bool& value);
