#include "shell/ShellWindows.h"

#include "platform/WindowRegistry.h"

void registerShellWindows() {
}
