#include "platform/ui/PlatformExtensions.h"

#include "platform/ui/PlatformExtensionsLinux.h"

namespace {

// Made before main and ended after it; it holds no state, so its order against other start-up
// and shut-down code does not matter.
TPlatformExtensionsLinux Instance;

} // namespace

TPlatformExtensions& GlobalPlatformExtensions()
{
    return Instance;
}
