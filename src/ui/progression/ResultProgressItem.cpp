/*
 * Passes a fill fraction to one image and reads its fill and colour back; without an image,
 * setting does nothing and reading gives 0 or a default colour.
 */
#include "ui/progression/ResultProgressItem.h"

#include "engine/core/TypeRegistry.h"

namespace ui::progression {

TL_COMPONENT(ResultProgressItem);

void ResultProgressItem::describe(engine::Fields& fields) { fields.add("ProgressBar", ProgressBar); }

void ResultProgressItem::SetValue(float value) {
    if (ProgressBar) ProgressBar->setFillAmount(value);
}

float ResultProgressItem::Value() const { return ProgressBar ? ProgressBar->fillAmount() : 0.f; }

engine::Color ResultProgressItem::BarColor() const { return ProgressBar ? ProgressBar->color() : engine::Color{}; }

}  // namespace ui::progression
