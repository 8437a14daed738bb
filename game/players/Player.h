#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/VehicleItem.h"
#include "game/players/PlayerControlLogic.h"
#include "game/progression/ColorStub.h"
#include "game/progression/SkinModel.h"

namespace kitrace {

class Vehicle;

/// How a racer moves and reacts; fixed numbers, not editor data.
struct PlayerSettings {
    float runSpeed = 10.0f;            ///< units/s on foot, whatever the stick's length
    float runStartLength = 0.01f;      ///< stick length (viewport units) that starts the run
    float turnFactor = 0.5f;           ///< share of the remaining turn taken per frame
    float carryHeight = 2.2f;          ///< units above the racer's origin of the first carried part
    float carryStack = 0.5f;           ///< units between stacked parts
    float runOverSpeed = 5.0f;         ///< units/s a foreign vehicle needs to knock a racer over
    float fallPush = 300.0f;           ///< slide speed per unit of push per frame time (so ~5 units/s at 60 fps)
    float fallSlideTime = 0.5f;        ///< seconds of the slide after a knock
    float fallRestTime = 0.5f;         ///< seconds lying down after the slide
    float hitFadeTime = 0.1f;          ///< seconds of the hit layer fading in and out
    float hitHoldTime = 0.5f;          ///< seconds the hit layer stays up
    float smokeScale = 4.0f;           ///< puff of a computer racer showing up
    float boardTime = 0.3f;            ///< seconds of the hop into the seat
    float boardHopHeight = 2.0f;       ///< units of the hop, in the seat's frame
    float leaveAhead = 3.0f;           ///< units ahead of the seat where the racer lands on getting out
    float leaveDelay = 0.2f;           ///< seconds before the racer is on foot again
    float leaveClearance = 0.2f;       ///< units kept between a racer getting out and its next parked vehicle
    float cameraBackTime = 0.5f;       ///< seconds of the camera's glide back to the racer
    float smokeHeight = 0.5f;          ///< units above the racer
    float carryLabelLift = 1.0f;       ///< units the name label rises while a part is carried, so the part shows under it
    float pickUpPopTime = 0.25f;       ///< seconds of a picked-up part's pop
    float pickUpPopScale = 1.4f;       ///< its largest size, times its own
    float celebrateTime = 0.5f;        ///< seconds a completed vehicle celebrates before its racer hops in
    float celebrateScale = 1.15f;      ///< the vehicle's largest size during the celebration, times its own
    float celebrateSmokeScale = 3.0f;  ///< puff over the completed vehicle
    float vehicleTouchDepth = 0.15f;   ///< units a racer on foot may reach into a parked vehicle's box (enough to touch it)
};

/// One racer, the user's or a computer opponent's. Its control calls Move each frame in which
/// it should run; the racer runs, picks up a fitting part by touching it, carries it on its head
/// and hands it to its own vehicle by touching that. Frame order matters: Update clears
/// isMoving, the control's frame task calls Move, LateUpdate reads isMoving.
class Player : public engine::Component {
public:
    // Editor-set.
    engine::Ref<engine::SceneObject> playerVisual;  ///< turns to face the run; the model goes under it
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::SceneObject> cameraTarget;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::WorldLabel> playerNameText;
    engine::TemplateRef smokeEffectTemplate;
    engine::AnimationCurve putPlayerInVehicleVertical;  ///< hop profile of boarding
    PlayerSettings settings;

    // Replaced at run time.
    engine::Ref<SkinModel> playerModel;
    engine::Ref<engine::MeshRenderer> playerRenderer;
    engine::Ref<engine::Animator> animator;

    // Runtime state.
    engine::Vector3 controlDir{0, 0, 0};
    float controlMagnitude = 0.1f;  ///< longest controlDir, viewport units
    bool isRunning = false;
    std::vector<engine::Ref<VehicleItem>> ItemsCarrying;
    int MaxItemsCarrying = 1;
    engine::Ref<kitrace::Vehicle> CurrentVehicle;  ///< the vehicle being driven; none on foot
    engine::Ref<kitrace::Vehicle> Vehicle;         ///< own vehicle in the current area
    engine::Ref<AssembleArea> CurrentAssembleArea;
    engine::Vector3 startPosition{0, 0, 0};
    ColorStub PlayerColor;
    std::unique_ptr<PlayerControlLogic> ControlLogic;
    bool CanControl = false;
    int PositionInRace = 0;
    bool isMoving = false;
    engine::Vector3 playerNameTextStartPos{0, 0, 0};
    engine::Quaternion playerNameTextStartRotation{1, 0, 0, 0};

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    void Initialize(const std::string& playerName, const engine::TemplateRef& model, const ColorStub& initPlayerColor,
                    std::unique_ptr<PlayerControlLogic> initControlLogic);
    void StartControl(AssembleArea* startAssembleArea);
    void SetNewAssembleArea(AssembleArea* newAssembleArea);
    void Move(engine::Vector3 newControlDir);
    bool IsUser() const;
    void SetCharacterModel(const engine::TemplateRef& model);
    void SetCharacterColor(const ColorStub& colorStub);
    void DropAllItemsCarrying();
    void CompleteRace();
    bool IsCelebrating() const { return celebrating_; }
    /// Boards the own finished vehicle: the racer's colliders go off and it hops into the seat.
    void PutInVehicle(kitrace::Vehicle* vehicle);
    engine::Task PutInVehicleCr(engine::Ref<kitrace::Vehicle> vehicle);
    /// Gets out at a new parking platform; the vehicle is destroyed right after this call.
    void LeaveVehicle(AssembleArea* newAssembleArea);
    engine::Task LeaveCarCr(engine::Ref<AssembleArea> newAssembleArea);
    void Fall(engine::Vector3 pushDir);
    engine::Task FallCr(engine::Vector3 pushDir);
    engine::Task HitCr();
    /// The race camera follows this racer on foot again, gliding over half a second.
    void ReparentAndFollow();
    void StartDancing();
    void StartCrying();
    void NodHead();

private:
    static bool Paused();
    /// The five contact rules, in their order; each sees what the ones before it did.
    void ContactStay(engine::Collider* other);
    void TryKnockOver(Player* other);
    void TryRunOver(kitrace::Vehicle* other);
    void TryPickUp(VehicleItem* item);
    void TryDeliver(kitrace::Vehicle* other);
    void TryBoard(kitrace::Vehicle* other);
    bool OwnsSameColor(const kitrace::Vehicle* other) const;
    void PushOtherBodyIfPossible(const engine::ControllerColliderHit& hit);
    void PlayLightImpact() const;
    void SetTrigger(const std::string& trigger);
    void SpawnSmoke(float scale);
    void SpawnSmokeAt(engine::Vector3 position, float scale);
    /// A racer on foot goes round parked vehicles rather than through them or onto them: out of
    /// a vehicle's box, sideways, to just touching it.
    void KeepOutOfParkedVehicles();
    /// The name label above the head, or above the carried part.
    void PlaceNameLabel();
    engine::Task PopCr(engine::Ref<engine::Transform> part);
    /// The completed vehicle bounces in a puff while its racer waits, then the racer boards.
    engine::Task CelebrateThenBoardCr(engine::Ref<kitrace::Vehicle> vehicle);
    /// The user's counter on the own vehicle of this area, when it has one.
    void RefreshAssemblyProgress();
    /// Where to land on getting out: short of the own vehicle parked in the new area.
    engine::Vector3 ClearOfParkedVehicle(engine::Vector3 landing, AssembleArea* newAssembleArea) const;

    bool startRecorded_ = false;
    bool celebrating_ = false;
};

}  // namespace kitrace
