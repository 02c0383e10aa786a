#include "DibCanvasTestSupport.h"

// Platform fonts need the application object; the environment deletes it at the end.
[[maybe_unused]] static const ::testing::Environment* const Env
    = ::testing::AddGlobalTestEnvironment(new canvas_test::TGuiAppEnvironment);
