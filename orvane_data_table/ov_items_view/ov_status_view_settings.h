#pragma once
// The status side bar settings live beside the view settings.
#include "ov_items_view/ov_items_view_settings.h"
