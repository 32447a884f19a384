/*
 * Registers the meeting windows by calling each unit's own registration function in turn.
 */
#include "meetings/MeetingsWindows.h"

#include "meetings/MeetingsUnits.h"

void registerMeetingsWindows() {
  registerRandevu_BelirlemeWindows();
  registerGrs_PrtWindows();
  registerGorusenlerWindows();
  registerRandevu_AraWindows();
  registerGrs_IstWindows();
}
