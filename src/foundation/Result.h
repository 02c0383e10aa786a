#pragma once
// The readers' result type lives with the platform layer, which reports the same way.
#include "platform/Result.h"
