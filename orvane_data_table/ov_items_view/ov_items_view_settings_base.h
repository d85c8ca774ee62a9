#pragma once
// The untyped settings records live beside the typed ones.
#include "ov_items_view/ov_items_view_settings.h"
