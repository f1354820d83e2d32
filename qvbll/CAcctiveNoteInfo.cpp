/*
 * Gives the note record's virtual destructor its out-of-line definition.
 */
#include "CAcctiveNoteInfo.h"

CAcctiveNoteInfo::~CAcctiveNoteInfo() = default;
