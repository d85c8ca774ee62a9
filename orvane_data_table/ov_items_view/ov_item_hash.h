#pragma once
// OvItemHash<T> lives beside the item text form.
#include "ov_items_view/ov_item_text.h"
