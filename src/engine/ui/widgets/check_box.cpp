#include "engine/ui/widgets/check_box.h"

#include <cmath>

void UICheckBox::SetValue(float newValue) {
  // A NaN compares false: it leaves the box empty.
  const int wanted = newValue >= 0.5f ? 1 : 0;
  if (wanted >= GetChildCount()) return;
  SelectChild(wanted, 0);
  if (UIWnd* shown = ActiveChild()) shown->state = state;
}

float UICheckBox::GetValue() {
  return activeChild >= 1 ? 1.0f : 0.0f;
}
