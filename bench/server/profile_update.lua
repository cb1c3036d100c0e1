-- wrk script: PUT profile updates (the keys a race result sends) to random
-- players of the seeded store. Arguments: ids file, project, key.
local ids = {}
local project, key

function init(args)
    for line in io.lines(args[1]) do
        ids[#ids + 1] = line
    end
    project, key = args[2], args[3]
    math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16) % 100000)
end

local bikes = string.rep("1;2;3;4;0;0.95;0.9;0|", 24)

function request()
    local id = ids[math.random(#ids)]
    local body = string.format(
        '{"bikes_data":"%s","trophy":%d,"money":%d,"milage":%.2f}',
        bikes, math.random(0, 20000), math.random(0, 100000), math.random() * 1000)
    return wrk.format("PUT", "/api/" .. project .. "/client_id/" .. id .. "?p=" .. key,
        {["Content-Type"] = "application/json"}, body)
end
