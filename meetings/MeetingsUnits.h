// The registrations of the meeting windows, one function per unit, called
// by registerMeetingsWindows.
#pragma once

void registerRandevu_BelirlemeWindows();  // meeting entry
void registerGrs_PrtWindows();            // recurring meetings
void registerGorusenlerWindows();         // attendees, expenses, detail view
void registerRandevu_AraWindows();        // search and day planner
void registerGrs_IstWindows();            // statistics
