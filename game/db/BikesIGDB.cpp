// The per-bike upgrade tables and their reader. Each lookup walks the whole
// document held in CommonDB::DatabaseInfo again (nothing is cached between
// lookups), which DBFindSection keeps cheap.
#include "game/db/BikesIGDB.h"

#include "game/db/CommonDB.h"
#include "game/db/DBRow.h"

#include <array>

namespace {

// Pairs a tuning field with its name, so that reading by row number and naming the field in an
// error cannot drift apart.
struct FieldInfo {
    float BikeUpgrade::*member;
    std::string_view name;
};

// The position here is the document's row number, so reordering entries would load values into the
// wrong fields without any error.
constexpr std::array<FieldInfo, BikeUpgrade::FieldCount> Fields = {{
    {&BikeUpgrade::MaxSpeed, "MaxSpeed"},
    {&BikeUpgrade::MaxMotorTorque, "MaxMotorTorque"},
    {&BikeUpgrade::Ply_MaxSteeringAngle, "Ply_MaxSteeringAngle"},
    {&BikeUpgrade::BrakeTorque, "BrakeTorque"},
    {&BikeUpgrade::Ply_ForwardStiffness, "Ply_ForwardStiffness"},
    {&BikeUpgrade::Ply_SideStiffness, "Ply_SideStiffness"},
    {&BikeUpgrade::Ply_SkidForw, "Ply_SkidForw"},
    {&BikeUpgrade::Ply_SkidSide, "Ply_SkidSide"},
    {&BikeUpgrade::Ply_MinSteeringAngle, "Ply_MinSteeringAngle"},
    {&BikeUpgrade::Ply_MaxAngleSpeed, "Ply_MaxAngleSpeed"},
    {&BikeUpgrade::AI_ForwardStiffness, "AI_ForwardStiffness"},
    {&BikeUpgrade::AI_SideStiffness, "AI_SideStiffness"},
    {&BikeUpgrade::AI_HandlingP, "AI_HandlingP"},
    {&BikeUpgrade::AI_HandlingI, "AI_HandlingI"},
    {&BikeUpgrade::AI_HandlingD, "AI_HandlingD"},
    {&BikeUpgrade::AI_SpeedOnSharpTurn, "AI_SpeedOnSharpTurn"},
    {&BikeUpgrade::AI_WayPointForwardWeight, "AI_WayPointForwardWeight"},
    {&BikeUpgrade::AI_SkidForw, "AI_SkidForw"},
    {&BikeUpgrade::AI_SkidSide, "AI_SkidSide"},
}};

const FieldInfo& Info(int row) {
    // Rows outside the table are a programming error; clamp rather than read past the array.
    const int index = row < 0 ? 0 : (row >= BikeUpgrade::FieldCount ? BikeUpgrade::FieldCount - 1 : row);
    return Fields[static_cast<std::size_t>(index)];
}

} // namespace

float& BikeUpgrade::Field(int row) {
    return this->*Info(row).member;
}
float BikeUpgrade::Field(int row) const {
    return this->*Info(row).member;
}
std::string_view BikeUpgrade::FieldName(int row) {
    return Info(row).name;
}

// A negative count gives an empty table; cast directly, it would become an enormous size.
BikesIGDB::BikesIGDB(int count) : Bikes(static_cast<std::size_t>(count < 0 ? 0 : count)) {}

// Reads the section sideways: each document row is one tuning field and each column after the
// caption is one upgrade level. Row 3, column 2 therefore sets BrakeTorque of level 1.
BikeIGDB CommonDB::FindBikeIGDB(std::string_view bikeName) {
    try {
        const SectionData section = DBFindSection(DatabaseInfo, bikeName);
        // Rows beyond the 19th are ignored; fewer than 19 fail here, before any row is indexed.
        if (section.Rows.size() < static_cast<std::size_t>(BikeUpgrade::FieldCount))
            throw CommonDBError(std::string(bikeName) + ": " + std::to_string(section.Rows.size()) +
                                " rows where " + std::to_string(BikeUpgrade::FieldCount) + " are needed");
        BikeIGDB bike;
        for (int row = 0; row < BikeUpgrade::FieldCount; ++row) {
            const DBRow r(bikeName, row, section.Rows[static_cast<std::size_t>(row)]);
            // That makes 7 columns: the caption, then level 0 in column 1 up to level 5 in column
            // 6.
            r.Require(1 + BikeIGDB::LevelCount); // column 0 is a caption and is not read
            for (int level = 0; level < BikeIGDB::LevelCount; ++level)
                bike.Upgrades[static_cast<std::size_t>(level)].Field(row) =
                    r.Float(1 + level, BikeUpgrade::FieldName(row));
        }
        return bike;
    } catch (const CommonDBError&) {
        // Passed on unchanged, so a message that already explains the failure gets no second
        // bike-name prefix.
        throw;
    } catch (const std::exception& e) {
        throw CommonDBError(std::string(bikeName) + ": " + e.what());
    }
}

bool CommonDB::TryFindBikeIGDB(std::string_view bikeName, BikeIGDB& out, std::string& error) {
    try {
        // The assignment happens only after the whole table has been read, so on failure `out`
        // keeps its earlier contents; on success `error` is not touched.
        out = FindBikeIGDB(bikeName);
        return true;
    } catch (const CommonDBError& e) {
        error = e.what();
        return false;
    }
}
