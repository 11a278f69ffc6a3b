#include "services/ads/ChartboostAds.h"
