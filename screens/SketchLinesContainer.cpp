#include "screens/SketchLinesContainer.h"
