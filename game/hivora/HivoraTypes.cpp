/*
 * Fills the type registry with the mode's components and the members that can be reached by name.
 * RegisterHivoraTypes at the end runs one helper per area, and each helper chains Field calls onto
 * the result of Register. Every Field call pairs a text name with a member pointer: the compiler
 * checks the pointer, while nothing here checks the text. The helpers pass nothing to each other;
 * their results live in the registry. A new component or authored member needs an entry here
 * besides its declaration in the class.
 */
#include "game/hivora/HivoraTypes.h"

#include "game/core/drawing/DrawingSettingFields.h"

#include "game/hivora/actors/BeeMovement.h"
#include "game/hivora/actors/BeeSpawnerController.h"
#include "game/hivora/actors/LevelController.h"
#include "game/hivora/actors/Player.h"
#include "game/hivora/actors/PlayerTrigger.h"
#include "game/hivora/drawing/DestroyPath.h"
#include "game/hivora/drawing/DrawLine.h"
#include "game/hivora/drawing/DrawingManager.h"
#include "game/hivora/drawing/DrawingTrigger.h"
#include "game/hivora/drawing/DrawingTriggerPlayer.h"
#include "game/hivora/drawing/FreezeMoving.h"
#include "game/hivora/drawing/HingeJointDrawing.h"
#include "game/hivora/flow/DataManager.h"
#include "game/hivora/flow/GameManager.h"
#include "game/hivora/props/BlackHoleController.h"
#include "game/hivora/props/BombController.h"
#include "game/hivora/props/BoxController.h"
#include "game/hivora/props/FanController.h"
#include "game/hivora/props/ForbidController.h"
#include "game/hivora/props/IceTrigger.h"
#include "game/hivora/props/MoveFollowTargetX.h"
#include "game/hivora/props/MoveX.h"
#include "game/hivora/props/MoveY.h"
#include "game/hivora/props/SpiderController.h"
#include "game/hivora/props/SpikeController.h"
#include "game/hivora/screens/BackgroundView.h"
#include "game/hivora/screens/CoinLabel.h"
#include "game/hivora/screens/NavigationTypes.h"
#include "game/hivora/screens/OpenPanelButton.h"
#include "game/hivora/screens/PopupManager.h"
#include "game/hivora/screens/Setting.h"
#include "game/hivora/screens/ShopManager.h"
#include "game/hivora/screens/SoundController.h"

#include "engine/animation/Animator.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsMaterial2DField.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TargetJoint2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/AssetFields.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using engine::TypeRegistry;

namespace {

// The using declaration only shortens the C++ name inside this function; the registered text still
// has to spell out the prefix.
void RegisterFlow()
{
    using Hivora::GameManager;
    // The text names repeat the enumerators by hand, so a new stage needs its own row; the
    // compiler does not notice one left out. The enum is registered without the "Hivora." prefix
    // that GameManager carries.
    TypeRegistry::RegisterEnum<Hivora::GameStage>("GameStage", {{"idle", Hivora::GameStage::idle},
                                                                {"playing", Hivora::GameStage::playing},
                                                                {"win", Hivora::GameStage::win},
                                                                {"lose", Hivora::GameStage::lose}});
    // The registered text is the name outside C++, so renaming the class or a member can leave
    // content intact as long as the string stays. That holds for odd spellings such as coundownTxt
    // and lineLenghtLimitDrawing: correcting the string alone changes the name content has to use.
    TypeRegistry::Register<GameManager>("Hivora.GameManager")
        .Field("rootLevel", &GameManager::rootLevel)
        .Field("coundownTxt", &GameManager::coundownTxt)
        .Field("levelCountTxt", &GameManager::levelCountTxt)
        .Field("lineLenghtLimitDrawing", &GameManager::lineLenghtLimitDrawing)
        .Field("tickImg", &GameManager::tickImg)
        .Field("hintButton", &GameManager::hintButton)
        .Field("beeHitFX", &GameManager::beeHitFX)
        .Field("starLst", &GameManager::starLst)
        .Field("processDrawImg", &GameManager::processDrawImg)
        .Field("tickWinSpr", &GameManager::tickWinSpr)
        .Field("tickLoseSpr", &GameManager::tickLoseSpr);
    // A type without fields is still registered, which lets content name the component although no
    // member of it is listed.
    TypeRegistry::Register<DataManager>("DataManager");
}

void RegisterActors()
{
    // Single values, references and lists go through the same Field call, which takes the value
    // type from the member pointer. Changing a member's type therefore needs no edit here, but it
    // changes what the registry sees under that name.
    TypeRegistry::Register<LevelController>("LevelController")
        .Field("countOfBeePerBeehive", &LevelController::countOfBeePerBeehive)
        .Field("isPlayerFreezeAfterDraw", &LevelController::isPlayerFreezeAfterDraw)
        .Field("LineLenghLimit", &LevelController::LineLenghLimit)
        .Field("beeSpawnLst", &LevelController::beeSpawnLst)
        .Field("borderLeft", &LevelController::borderLeft)
        .Field("borderRight", &LevelController::borderRight)
        .Field("hint", &LevelController::hint)
        .Field("player", &LevelController::player)
        .Field("draw", &LevelController::draw);
    TypeRegistry::Register<Player>("Player")
        .Field("lvController", &Player::lvController)
        .Field("randomTarget", &Player::randomTarget)
        .Field("skins", &Player::skins)
        .Field("mCollider", &Player::mCollider);
    // This type calls its controller field levelCtl where its neighbours use lvController. Names
    // are given per type, so one cannot be swapped for the other when copying an entry.
    TypeRegistry::Register<PlayerTrigger>("PlayerTrigger")
        .Field("levelCtl", &PlayerTrigger::levelCtl)
        .Field("isHit", &PlayerTrigger::isHit)
        .Field("hitDrawingSound", &PlayerTrigger::hitDrawingSound);
    TypeRegistry::Register<BeeSpawnerController>("BeeSpawnerController")
        .Field("lvController", &BeeSpawnerController::lvController)
        .Field("bee", &BeeSpawnerController::bee)
        .Field("groupMoveTo", &BeeSpawnerController::groupMoveTo)
        .Field("spawnPoint", &BeeSpawnerController::spawnPoint)
        .Field("mask", &BeeSpawnerController::mask)
        .Field("Box", &BeeSpawnerController::Box);
    // Only the authored block of BeeMovement is listed. The run-time members, such as
    // mLevelController, mLookAt1 and mTarget, are public as well but stay out, since Init or the
    // movement code sets them.
    TypeRegistry::Register<BeeMovement>("BeeMovement")
        .Field("moveSpeed", &BeeMovement::moveSpeed)
        .Field("turn_speed", &BeeMovement::turn_speed)
        .Field("animator", &BeeMovement::animator)
        .Field("mAnimationName", &BeeMovement::mAnimationName);
}

// One field list serves both MoveX and MoveY. T must offer accessible members with these four
// names, otherwise the instantiation in RegisterProps fails to compile. A field that only one of
// the movers has cannot be added here, because the list is compiled for both.
template <typename T> void RegisterMover(const char* name)
{
    TypeRegistry::Register<T>(name)
        .Field("lvController", &T::lvController)
        .Field("endValue", &T::endValue)
        .Field("time", &T::time)
        .Field("loop", &T::loop);
}

void RegisterProps()
{
    // Props name their level controller field lvController where they list one; IceTrigger has no
    // such entry.
    TypeRegistry::Register<BombController>("BombController")
        .Field("lvController", &BombController::lvController)
        .Field("text", &BombController::text)
        .Field("bomb", &BombController::bomb)
        .Field("bombExplosion", &BombController::bombExplosion);
    TypeRegistry::Register<BlackHoleController>("BlackHoleController")
        .Field("lvController", &BlackHoleController::lvController)
        .Field("dogs", &BlackHoleController::dogs);
    // This type and the next two list the same single field, yet each entry points into its own
    // class, so extending one leaves the others as they are.
    TypeRegistry::Register<BoxController>("BoxController").Field("lvController", &BoxController::lvController);
    TypeRegistry::Register<SpikeController>("SpikeController").Field("lvController", &SpikeController::lvController);
    TypeRegistry::Register<ForbidController>("ForbidController").Field("lvController", &ForbidController::lvController);
    // The "Hivora." prefix is plain text that follows the C++ namespace by convention. The
    // registry is given the string as written, so moving a class to another namespace does not
    // change its registered name by itself.
    TypeRegistry::Register<Hivora::FanController>("Hivora.FanController")
        .Field("playerRigLst", &Hivora::FanController::playerRigLst)
        .Field("lvController", &Hivora::FanController::lvController)
        .Field("force", &Hivora::FanController::force)
        .Field("wind", &Hivora::FanController::wind);
    TypeRegistry::Register<Hivora::IceTrigger>("Hivora.IceTrigger")
        .Field("fx", &Hivora::IceTrigger::fx)
        .Field("anim", &Hivora::IceTrigger::anim)
        .Field("ice", &Hivora::IceTrigger::ice);
    // The registered name is passed separately from the type, so the two must be kept matching by
    // hand; swapping the strings would still compile.
    RegisterMover<MoveX>("MoveX");
    RegisterMover<MoveY>("MoveY");
    // This one follows a target and has no endValue, time or loop entry, so it does not go through
    // RegisterMover.
    TypeRegistry::Register<MoveFollowTargetX>("MoveFollowTargetX")
        .Field("target", &MoveFollowTargetX::target)
        .Field("lvController", &MoveFollowTargetX::lvController);
    TypeRegistry::Register<SpiderController>("SpiderController")
        .Field("lvController", &SpiderController::lvController)
        .Field("lineRenderer", &SpiderController::lineRenderer)
        .Field("startPoint", &SpiderController::startPoint);
}

void RegisterDrawing()
{
    using Hivora::DrawingManager;
    // The result of Register is kept in a variable because AddDrawingSettingFields takes it as an
    // argument instead of being chained onto it.
    auto manager = TypeRegistry::Register<DrawingManager>("Hivora.DrawingManager");
    // The shared drawing settings are added first, and the call's result carries the chain on, so
    // the fields below land on the same DrawingManager entry. A setting already added by that
    // helper should not be listed again here.
    AddDrawingSettingFields(manager)
        .Field("lenghLimit", &DrawingManager::lenghLimit)
        .Field("playArea", &DrawingManager::playArea)
        .Field("penStep", &DrawingManager::penStep)
        .Field("maxPoints", &DrawingManager::maxPoints);
    // FreezeMoving and DestroyPath have no listed fields; their entries exist so that the
    // components can be found by name.
    TypeRegistry::Register<Hivora::FreezeMoving>("Hivora.FreezeMoving");
    TypeRegistry::Register<Hivora::DestroyPath>("Hivora.DestroyPath");
    TypeRegistry::Register<DrawLine>("DrawLine")
        .Field("drawManager", &DrawLine::drawManager)
        .Field("distance", &DrawLine::distance);
    TypeRegistry::Register<HingeJointDrawing>("HingeJointDrawing").Field("drawingMgr", &HingeJointDrawing::drawingMgr);
    // The two triggers are separate types with separate entries: isTriggerWithPlayer belongs to
    // this one and is not available on DrawingTriggerPlayer.
    TypeRegistry::Register<DrawingTrigger>("DrawingTrigger")
        .Field("isTriggerWithPlayer", &DrawingTrigger::isTriggerWithPlayer);
    TypeRegistry::Register<DrawingTriggerPlayer>("DrawingTriggerPlayer");
}

void RegisterShop()
{
    // Skins and backgrounds have parallel entries here, such as sprLst and bgList, buttonLst and
    // buttonBgLst, or selectSpr and selectBgSpr. The names differ by little and several could
    // share a type, so a pointer paired with the wrong string may compile unnoticed.
    TypeRegistry::Register<ShopManager>("ShopManager")
        .Field("sprLst", &ShopManager::sprLst)
        .Field("bgList", &ShopManager::bgList)
        .Field("buttonLst", &ShopManager::buttonLst)
        .Field("buttonBgLst", &ShopManager::buttonBgLst)
        .Field("bgLock", &ShopManager::bgLock)
        .Field("content", &ShopManager::content)
        .Field("purchaseBtn", &ShopManager::purchaseBtn)
        .Field("adsBtn", &ShopManager::adsBtn)
        .Field("btnClose", &ShopManager::btnClose)
        .Field("selectSpr", &ShopManager::selectSpr)
        .Field("unSelectSpr", &ShopManager::unSelectSpr)
        .Field("selectBgSpr", &ShopManager::selectBgSpr)
        .Field("unSelectBgSpr", &ShopManager::unSelectBgSpr)
        .Field("bgPopupLockSpr", &ShopManager::bgPopupLockSpr)
        .Field("unknowPlayerSpr", &ShopManager::unknowPlayerSpr)
        .Field("randomSpr", &ShopManager::randomSpr)
        .Field("randomBgSpr", &ShopManager::randomBgSpr)
        .Field("coinTxt", &ShopManager::coinTxt)
        .Field("coinInHomeTxt", &ShopManager::coinInHomeTxt)
        .Field("startCoin", &ShopManager::startCoin)
        .Field("coinTrs", &ShopManager::coinTrs)
        .Field("coin", &ShopManager::coin)
        .Field("toggleSkin", &ShopManager::toggleSkin)
        .Field("toggleBg", &ShopManager::toggleBg)
        .Field("scrollSkin", &ShopManager::scrollSkin)
        .Field("scrollBg", &ShopManager::scrollBg)
        .Field("popup", &ShopManager::popup);
}

void RegisterScreens()
{
    // Each sound is a field of its own, so a sound added to SoundController needs a line here
    // before content can assign it by name. Code reads the members directly: BeeMovement::Init,
    // for example, plays BeeSound through the shared Instance.
    TypeRegistry::Register<SoundController>("SoundController")
        .Field("BGHomeMusic", &SoundController::BGHomeMusic)
        .Field("BGGamePlayMusic", &SoundController::BGGamePlayMusic)
        .Field("DrawSound", &SoundController::DrawSound)
        .Field("LevelListMusic", &SoundController::LevelListMusic)
        .Field("ClickSelectLvButton", &SoundController::ClickSelectLvButton)
        .Field("DragHandSound", &SoundController::DragHandSound)
        .Field("TriggerHandSound", &SoundController::TriggerHandSound)
        .Field("GameWinPaperSound", &SoundController::GameWinPaperSound)
        .Field("ClickDefaultButton", &SoundController::ClickDefaultButton)
        .Field("BeeSound", &SoundController::BeeSound)
        .Field("GameWinSound", &SoundController::GameWinSound)
        .Field("GameLoseSound", &SoundController::GameLoseSound)
        .Field("ShowButtonSound", &SoundController::ShowButtonSound)
        .Field("TickSound", &SoundController::TickSound)
        .Field("IceBreak", &SoundController::IceBreak)
        .Field("DogHitenemy", &SoundController::DogHitenemy)
        .Field("BeeHit", &SoundController::BeeHit)
        .Field("BeeHitDog", &SoundController::BeeHitDog)
        .Field("HitCoin", &SoundController::HitCoin)
        .Field("RandomSkin", &SoundController::RandomSkin)
        .Field("GetIems", &SoundController::GetIems)
        .Field("GetStar", &SoundController::GetStar)
        .Field("BombExplosion", &SoundController::BombExplosion)
        .Field("LoseStar", &SoundController::LoseStar);
    TypeRegistry::Register<Setting>("Setting")
        .Field("musicImg", &Setting::musicImg)
        .Field("soundImg", &Setting::soundImg)
        .Field("vibrateImg", &Setting::vibrateImg)
        .Field("onSpr", &Setting::onSpr)
        .Field("offSpr", &Setting::offSpr)
        .Field("closeBtn", &Setting::closeBtn);
    // The shop is registered from here and not from RegisterHivoraTypes; calling it there as well
    // would register ShopManager twice.
    RegisterShop();
    // BackgroundView has its own bgList, independent of the one in ShopManager; filling one does
    // not fill the other.
    TypeRegistry::Register<BackgroundView>("BackgroundView")
        .Field("bgList", &BackgroundView::bgList)
        .Field("view", &BackgroundView::view);
    TypeRegistry::Register<CoinLabel>("CoinLabel").Field("label", &CoinLabel::label);
    TypeRegistry::Register<OpenPanelButton>("OpenPanelButton").Field("panel", &OpenPanelButton::panel);
}

} // namespace

// Call this before loading content that names these components, since until then the registry has
// no entries from here.
void RegisterHivoraTypes()
{
    RegisterFlow();
    RegisterActors();
    RegisterProps();
    RegisterDrawing();
    RegisterScreens();
    // Navigation types are registered by their own function, declared outside this file's
    // anonymous namespace, so a new navigation component does not belong in RegisterScreens.
    RegisterNavigationTypes();
}
