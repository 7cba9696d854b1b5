#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RecyclingList.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

#include <functional>
#include <memory>
#include <vector>

namespace data {
class TankRecord;
}

namespace engine {
class Template;
}

namespace ui::hangar {
class HangarScreen;
}

namespace ui::lobby {

/// The hangar's list of tank cards on a recycling list: the sort header first, then one card per tank, filled as
/// it scrolls into view; taps on a card go to the owner as (tank, owned).
class TankListEnhanced final : public framework::DIBehaviour, public engine::RecyclingListSource {
public:
    TL_OWN_FRAME_STEPS(TankListEnhanced)

    using ItemClick = std::function<void(const data::TankRecord*, bool owned)>;

    void describe(engine::Fields& fields) override;

    engine::RecyclingList* Scroller() const { return _scroller.getOrNull(); }
    float itemSize() const { return _itemSize; }

    void Initialize();
    void SetPrefabs(std::shared_ptr<engine::Template> tankCard, std::shared_ptr<engine::Template> sortHeader);
    void SetData(const std::vector<data::TankRecord*>* tanks, hangar::HangarScreen* hangarScreen);
    void RefreshActiveItems();
    void Clear();
    void Release();
    void OnTankItemClick(const data::TankRecord* tank, bool owned);

    ItemClick TankItemClick;

    int cellCount() override { return static_cast<int>(_data.size()); }
    float cellSize(int index) override;
    engine::RectTransform& cell(int index, engine::RectTransform* reused, engine::RecyclingList& list) override;

protected:
    void onDestroy() override;

private:
    void removeCells();

    engine::Ref<engine::RecyclingList> _scroller;
    engine::Ref<engine::Image> _checkImage;
    float _rectCoef = 0.8f;
    float _itemSize = 3000;
    float _sortPanelItemSize = 300;
    /// Null entries stand for the sort header.
    std::vector<data::TankRecord*> _data;
    std::shared_ptr<engine::Template> _tankListItemPrefab;
    std::shared_ptr<engine::Template> _sortTanksListItemPrefab;
    engine::Ref<engine::Component> _hangarScreen;
    hangar::HangarScreen* _hangar = nullptr;
    bool _isSource = false;
};

}  // namespace ui::lobby
