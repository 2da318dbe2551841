#pragma once

#include "platform/core/checked_int.h"

#include <QString>
#include <QStringList>

#include <memory>

class NamedMutex;
class SharedMemory;

// The commands one module can leave for a window of another, by their stored ordinal.
enum PassedCmdTypes {
    pvcmdUnknown = 0,
    pvcmdOpen = 1,
    pvcmdAdd = 2,
    pvcmdDelete = 3,
    pvcmdFind = 4,
    pvcmdClose = 5,
    pvcmdHide = 6,
    pvcmdShow = 7,
};

// Short commands passed between the suite's modules in the shared text
// "VyxV7_Passed_Variables_File.PSS": blocks of three CR LF lines, "Begin=<window handle>", the
// command's ordinal and the client id, appended in posting order and taken by their addressee.
// Appending and taking hold the memory's mutex around their read-modify-write.
class TzVyxPassVars {
public:
    // Opens or creates the memory; raises "Unable to create Passed shared memory. Error #<n>."
    // or "Cannot create mutex. Error #<n>.".
    TzVyxPassVars();
    ~TzVyxPassVars();
    TzVyxPassVars(const TzVyxPassVars&) = delete;
    TzVyxPassVars& operator=(const TzVyxPassVars&) = delete;

    // Appends a block for the window AHandle. A text that would grow past 4095 characters is left
    // as it was: "Passing Memory File Overflow", then "unable to add Passed Variables", false.
    bool SetClnCmd(LongWord AHandle, PassedCmdTypes ACmd, qint32 ClnId);
    // Takes the first block addressed to AHandle out of the text. No block: "unable to Get Passed
    // Variables" and false. A command outside the known ordinals reads as pvcmdUnknown.
    bool GetClnCmd(LongWord AHandle, PassedCmdTypes& ACmd, qint32& ClnId);

    // The current text (up to its zero unit, at most 4095 characters).
    QString Text() const;

    static constexpr int MemLength = 4096;

private:
    std::unique_ptr<SharedMemory> memory_;
    std::unique_ptr<NamedMutex> mutex_;

    void ClearBuffer();
    bool WriteText(const QStringList& lines);
    // Stores `text` followed by the lines, each ended by CR LF, in place of the memory's text;
    // false, with the overflow message and the memory untouched, when that exceeds 4095
    // characters.
    bool StoreText(QString text, const QStringList& lines);
    bool PutText(const QStringList& lines);
    bool ExtractBlock(LongWord AHandle, QStringList& out);
    bool TakeBlock(LongWord AHandle, QStringList& out);
    bool Lock();
    void Unlock();
    char16_t* Units() const;
};
