#pragma once
// Internal to the items view, not part of the API.
// ovPrefetchItem lives beside the item text form.
#include "ov_items_view/ov_item_text.h"
