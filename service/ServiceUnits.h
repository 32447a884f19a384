// The registrations of the service windows, one function per unit, called
// by registerServiceWindows.
#pragma once

void registerKll_ParcalarWindows();     // parts, serial scan
void registerArac_KullanimWindows();    // trips, technician periods, expenses
void registerGAYAp_IslemWindows();      // services, charges and payment
void registerGAEmanetleriWindows();     // accessories list and row
void registerTeknik_Servis_AraWindows();  // repair search, services list
void registerAriza_RaporWindows();      // repair report
void registerGiden_ArizaWindows();      // outgoing repair form and its lines
void registerAriza_AltWindows();        // repair tracking
void registerAriza_Seri_NoWindows();    // faulty-serial lookup
void registerSeri_DegisimWindows();     // serial exchange
void registerAriza_AktarimWindows();    // repair transfer from another company database
