#pragma once
// A header-only use upward: nothing compiles it, yet it counts as low's.
#include "mid/Mid.h"
