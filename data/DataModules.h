// Start-up and exit of the three data modules.
#pragma once
#include <QString>

class Dataset;

// Creates DataModule1, DataModule2 and DataModule4, in this order, each
// followed by its creation event. An event that fails is shown in the error
// box and start-up goes on with the next module, as the modules are then
// still there to be pointed at a company.
void createDataModules();
// Frees them in the opposite order; their datasets and connections close.
void destroyDataModules();

// The shared dataset of that name (Dataset::name, "TableStok") in
// DataModule1, DataModule2 or DataModule4; nullptr when none has it or the
// modules do not exist.
Dataset* sharedDataset(const QString& name);
