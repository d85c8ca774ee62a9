#pragma once
// OvItemsViewColumnDefBase lives beside the typed column definition.
#include "ov_items_view/ov_items_view_column_def.h"
