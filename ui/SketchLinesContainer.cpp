#include "ui/SketchLinesContainer.h"
