#include "game/flow/MainBaseManager.h"

void MainBaseManager::ResetFromDB(int curBikeUid) {
    if (curBikeUid != MyBikeUID)
        ResetBikeFromDataBase(curBikeUid);
}

void MainBaseManager::ResetBikeFromDataBase(int curBikeUid) {
    // The bike's model and tuning come with the ride simulation; the garage
    // keeps which bike is on the stand.
    MyBikeUID = curBikeUid;
}
