// Whether anyone can see and answer a dialog of this process.
#pragma once

// False when the process's window station is not the interactive one (no WSF_VISIBLE), as for a
// service or a task run without a desktop: a dialog there would wait for ever. True when the station
// cannot be asked, so that a dialog shows as it would without the question.
bool WindowStationIsVisible();
