#pragma once
// Whether controls show their focus ring: after the user navigated with the keyboard (Tab,
// Backtab, arrow keys), not after pointer input or focus moved by the application.
//
//   const bool ring = hasFocus() && focusRingVisible();

bool focusRingVisible();
