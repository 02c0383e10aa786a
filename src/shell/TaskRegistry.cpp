/*
 * Makes the one module registry, empty, on the first call.
 */
#include "shell/TaskRegistry.h"

TShellModules& ShellModules()
{
    static TShellModules modules;
    return modules;
}
