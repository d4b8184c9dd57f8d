/*
 * Queries the UOI_FLAGS of the process's window station and reports its WSF_VISIBLE bit, answering
 * true when the station is null or the query fails.
 */
#include "ui/win32/window_station.h"

#include <windows.h>

bool WindowStationIsVisible() {
  HWINSTA station = GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  if (station == nullptr || !GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) {
    return true;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}
