/*
 * Reads the registry folder in use before redirecting it, so nested objects unwind correctly in
 * reverse order.
 */
#include "support/TemporaryRegistry.h"

#include "platform/sys/Registry.h"

namespace testsupport {

TemporaryRegistry::TemporaryRegistry() : previous_(ui::registryFolder())
{
    ui::setRegistryFolder(dir_.path());
}

TemporaryRegistry::~TemporaryRegistry()
{
    ui::setRegistryFolder(previous_);
}

} // namespace testsupport
