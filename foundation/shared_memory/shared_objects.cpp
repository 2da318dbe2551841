/*
 * Opens the suite's shared memory and its mutex, turning the platform's SystemError into an
 * Exception whose text ends with the error code.
 */
#include "foundation/shared_memory/shared_objects.h"

#include "platform/core/exceptions.h"
#include "platform/ipc/named_mutex.h"
#include "platform/ipc/shared_memory.h"
#include "platform/ipc/system_error.h"

std::unique_ptr<SharedMemory> OpenSharedMemory(
    const QString& name, std::size_t size, const QString& failureText)
{
    try {
        return std::make_unique<SharedMemory>(name, size);
    } catch (const SystemError& e) {
        // Example: failureText "Unable to create shared memory. " with code 5 gives "Unable to
        // create shared memory. Error #5.".
        throw Exception(failureText + QStringLiteral("Error #%1.").arg(e.errorCode()));
    }
}

std::unique_ptr<NamedMutex> OpenMemoryMutex(const QString& memName)
{
    try {
        return std::make_unique<NamedMutex>(memName + QStringLiteral("Mutex"));
    } catch (const SystemError& e) {
        throw Exception(QStringLiteral("Cannot create mutex. Error #%1.").arg(e.errorCode()));
    }
}
