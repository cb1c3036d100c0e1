// One entry of the race order: a bike and its progress along the track. Each waypoint
// passed is worth 500 points and each lap (waypoint count - 1) * 500; within a segment the
// bike nearer to its next waypoint leads.
#pragma once

class Bike;

struct BikeScore {
    Bike* MyBike = nullptr;
    int Score = 0;

    // Points for a bike heading for the waypoint `nextIndex` on lap `lapNo`, `distanceToNext`
    // metres away from it, on a path of `waypointCount` entries (the repeated first waypoint
    // included). A bike heading for the start waypoint (index 0) after a checkpoint of the lap
    // (`checkpointNo` != 0) is on the last segment of its lap and counts one lap more.
    // Rounded half to even.
    static int Compute(int nextIndex, int waypointCount, int lapNo, int checkpointNo, float distanceToNext);

    // Best first: compare(a, b) = b.Score - a.Score.
    static int Compare(const BikeScore& a, const BikeScore& b) { return b.Score - a.Score; }
};
