#pragma once
#include "InstallRecord.h"

#include <QString>

#include <functional>

class HeldFolders;

// The moves of an install with a record, and their completion at the next
// start when a run was stopped (a power cut, a logout, a kill) in between.
// Every step looks at what lies where instead of trusting how far the run
// got, so a start stopped in turn is completed by the next one.
//
// Forward or back: the install is finished when every file is either in
// place already or waits in staging, each with the checksum the record
// gives; otherwise every file is put back. The record is written only once
// the unpacked files are on the disk, so a run stopped by a kill finishes;
// one whose staged files the disk lost goes back whole.
namespace InstallRecovery {

// Called before each step with its name ("record", "keep <member>",
// "place <member>", "restore <member>", "drop <member>", "announce",
// "forget", "clean"); tests stop the process there.
using StepHook = std::function<void(const QString& step)>;

// Run's answer when a stopped install cannot be put right: the start
// shows kStopText and ends, the folder left as it is.
inline constexpr int kStopStart = -1;
extern const QString kStopText;

// At a start of the updater or the main program, before anything else:
// each install a stopped run left is finished or undone whole, then its
// record and staging folder go. Takes the install lock first, whatever the
// folder holds, so a start while an install unpacks (before its record is
// written) waits for its end. A record naming what the installer never
// writes (the shop's files, a staging or previous folder elsewhere) is
// logged and left alone. A record that cannot be read is undone by what
// the folders show: the files kept in the previous folder go back, a new
// updater waiting as Upgrade.new goes, the staging folder goes; when more than one previous folder holds files,
// which is the install's cannot be told and the answer is kStopStart.
// Otherwise returns how many records were dealt with.
int Run(const QString& folder, const StepHook& beforeStep = {});
// The same under a lock the caller holds.
int Run(const InstallLock& held, const QString& folder, const StepHook& beforeStep = {});

// The steps below act in the program folder's folders as folders holds
// them open, so a folder swapped for a link after it was opened cannot lead
// a file out of the program folder.

// One file put in place: the installed one kept below previous, the new
// one moved in from staging. A file already in place is left; any other
// file standing there that the record does not keep refuses the step.
bool Place(HeldFolders& folders, const InstallRecord& record, const InstallRecord::File& file,
           const StepHook& beforeStep, QString& error);
// Every file of the record as it was before the install; false when one
// could not be put back (the record then stays for the next start). A
// file new to the folder is removed only when it carries the record's
// checksum.
bool RollBack(HeldFolders& folders, const InstallRecord& record, const StepHook& beforeStep);
// After the last move: the waybill program told of a new city table when
// the install went forward, the record removed, then the staging folder.
void Close(HeldFolders& folders, const InstallRecord& record, bool forward, const StepHook& beforeStep);

}  // namespace InstallRecovery
