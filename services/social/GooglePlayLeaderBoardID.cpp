#include "services/social/GooglePlayLeaderBoardID.h"
