#include "ads/ChartboostAds.h"
