#include "richtext/engine/EditorInfo.h"

#include <gtest/gtest.h>
