-- wrk script: leaderboard queries (100 rows and myRank) for random players.
-- Arguments: ids file, project, key.
local ids = {}
local project, key

function init(args)
    for line in io.lines(args[1]) do
        ids[#ids + 1] = line
    end
    project, key = args[2], args[3]
    math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16) % 100000)
end

function request()
    local id = ids[math.random(#ids)]
    return wrk.format("GET", "/api/" .. project .. "/leader_board/0/100/" .. id .. "?p=" .. key)
end
