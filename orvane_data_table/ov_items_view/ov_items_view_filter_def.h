#pragma once
// OvItemsViewFilterDef<T> lives beside the sort definitions.
#include "ov_items_view/ov_items_view_sort_def.h"
