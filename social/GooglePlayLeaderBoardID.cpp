#include "social/GooglePlayLeaderBoardID.h"
