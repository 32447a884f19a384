// Start-up and exit of the three data modules.
#pragma once

// Creates DataModule1, DataModule2 and DataModule4, in this order, each
// followed by its creation event. An event that fails is shown in the error
// box and start-up goes on with the next module, as the modules are then
// still there to be pointed at a company.
void createDataModules();
// Frees them in the opposite order; their datasets and connections close.
void destroyDataModules();
