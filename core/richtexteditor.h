#pragma once
// The rich-text editor on one field of a caller's dataset, "Tfteklif_RichEdit": the CRM
// subsystem declares it; callers open it by name with the dataset, the field and the memo
// mode as `ek` values (datasetOption).
#include "core/formoptions.h"
