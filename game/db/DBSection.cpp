// The section finder. The document is walked again on every lookup, so the
// walk works on views into the text and copies only the lines of the section
// it is looking for.
#include "game/db/CommonDB.h"
#include "game/db/DBRow.h"

CommonDB::SectionData CommonDB::DBFindSection(std::string_view strDatabase, std::string_view sectionName) {
    std::string accumulator;
    bool found = false;
    bool ended = false;
    std::size_t start = 0;
    while (!ended && start <= strDatabase.size()) {
        std::size_t end = strDatabase.find('\n', start);
        if (end == std::string_view::npos)
            end = strDatabase.size();
        const std::string_view line = strDatabase.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (!found) {
            // Title lines are compared as written: a trailing "\r" or space hides the section.
            found = line.size() == sectionName.size() + 1 && line[0] == '#' && line.substr(1) == sectionName;
        } else if (line[0] == '#') {
            ended = true;
        } else {
            accumulator.append(line);
            accumulator.push_back('\n');
        }
    }
    if (!found)
        throw CommonDBError("Section: " + std::string(sectionName) + " Not Founded!");

    SectionData section;
    section.Data = std::string(DBTrim(accumulator));
    const std::string_view data = section.Data;
    std::size_t pos = data.find('\n');
    while (pos != std::string_view::npos) {
        const std::size_t next = data.find('\n', pos + 1);
        const std::string_view piece =
            data.substr(pos + 1, (next == std::string_view::npos ? data.size() : next) - pos - 1);
        section.Rows.emplace_back(DBTrim(piece));
        pos = next;
    }
    return section;
}
