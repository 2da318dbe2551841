#pragma once

#include <QString>

#include <cstddef>
#include <memory>

class NamedMutex;
class SharedMemory;

// Opens a piece of the suite's shared memory; a failure raises `failureText` + "Error #<n>.".
std::unique_ptr<SharedMemory> OpenSharedMemory(
    const QString& name, std::size_t size, const QString& failureText);
// Opens the memory's companion mutex, named after it plus "Mutex"; a failure raises
// "Cannot create mutex. Error #<n>.".
std::unique_ptr<NamedMutex> OpenMemoryMutex(const QString& memName);
