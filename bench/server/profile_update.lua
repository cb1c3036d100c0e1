-- wrk script: PUT profile updates to random players of the seeded store,
-- with the keys a race result sends (bikes_data, missions_data, trophy,
-- money, milage) in the game's formats. Arguments: ids file, project, key.
local ids = {}
local project, key

function init(args)
    for line in io.lines(args[1]) do
        ids[#ids + 1] = line
    end
    project, key = args[2], args[3]
    math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16) % 100000)
end

local function bikes()
    local parts = {}
    for b = 1, 50 do
        if b <= 6 then
            parts[b] = string.format("HB1,LS%d,LT%d,LC%d,LB%d,MI%d.5,PO0.95,PT0.9,CO%d", math.random(0, 5),
                math.random(0, 5), math.random(0, 5), math.random(0, 5), math.random(0, 4999), math.random(0, 7))
        else
            parts[b] = ""
        end
    end
    return table.concat(parts, ";") .. ";"
end

local function missions()
    local parts = {}
    for m = 1, 100 do
        if m <= 30 then
            parts[m] = string.format("T%d.25,P%d,S%d", math.random(60, 119), math.random(1, 6), math.random(0, 3))
        else
            parts[m] = ""
        end
    end
    return table.concat(parts, ";") .. ";"
end

function request()
    local id = ids[math.random(#ids)]
    local body = string.format(
        '{"bikes_data":"%s","missions_data":"%s","trophy":%d,"money":%d,"milage":%.1f}',
        bikes(), missions(), math.random(0, 19999), math.random(1000, 100999), math.random(0, 99999) / 10)
    return wrk.format("PUT", "/api/" .. project .. "/client_id/" .. id .. "?p=" .. key,
        {["Content-Type"] = "application/json"}, body)
end
