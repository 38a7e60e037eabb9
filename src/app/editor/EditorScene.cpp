#include "app/editor/EditorScene.h"

#include <memory>

#include "app/core/RootController.h"
#include "app/core/RootView.h"
#include "app/core/Scene.h"
#include "app/core/SceneParts.h"
#include "app/editor/ScreenTable.h"
#include "app/history/UndoRedoController.h"
#include "app/model/BodyPart.h"
#include "app/model/Character.h"
#include "app/model/Pixel.h"
#include "app/model/SkinLayout.h"
#include "app/online/WebPoller.h"
#include "app/services/SoundController.h"
#include "app/tools/CameraController.h"
#include "app/tools/PaintTool.h"
#include "app/visibility/ClothingController.h"
#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "platform/AudioSource.h"

namespace app {

using engine::GameObject;
using engine::World;

void RegisterFrameOrder(World& world) {
  // Finished web requests reach their callbacks before any other per-frame work, so the tasks
  // that await them see the answers when they resume in this frame.
  world.SetFrameOrder<app::WebPoller>(-2000);
  // Faces start before anything that may hide them, so every face, the clothing layer's
  // included, builds its grid while it is still shown.
  world.SetFrameOrder<app::BodyPart>(-1000);
  world.SetFrameOrder<app::Character>(-900);
  world.SetFrameOrder<app::PaintTool>(0);
  // Hides the clothing layer at start: after the faces have built their grids.
  world.SetFrameOrder<app::ClothingController>(100);
  // The camera's step is a late step (OnLateUpdate) and so runs after all per-frame work.
}

// The cell template: a unit quad with vertex colours, a thin box to pick it, the tag "Pixel".
// It hangs under an inactive holder so that it is neither drawn nor hit; its copies are active.
app::Pixel& BuildCellTemplate(World& world, GameObject& templates) {
  GameObject& cell = world.CreateObject("Pixel", &templates);
  cell.SetTag("Pixel");
  auto& filter = cell.AddComponent<engine::MeshFilter>();
  filter.SetSharedMesh(std::make_shared<engine::Mesh>(engine::Mesh::Quad()));
  cell.AddComponent<engine::MeshRenderer>();
  auto& box = cell.AddComponent<engine::BoxCollider>();
  box.size = {1.0f, 1.0f, 0.01f};
  return cell.AddComponent<app::Pixel>();
}

void BuildCharacter(World& world, app::Character& character, app::Pixel& cellTemplate) {
  GameObject& root = character.gameObject();
  GameObject* parts[6] = {};
  GameObject* cloths[6] = {};
  const char* partNames[6] = {"Head", "Body", "RightArm", "LeftArm", "RightLeg", "LeftLeg"};
  for (const BoxLayout& box : Boxes()) {
    int k = 0;
    while (std::string(partNames[k]) != box.partName) ++k;
    // A clothing box hangs under its part, so hiding a part hides its clothing too.
    GameObject& node = world.CreateObject(box.name, box.clothing ? parts[k] : &root);
    (box.clothing ? cloths : parts)[k] = &node;
    for (const FaceLayout& f : FacesOf(box)) {
      GameObject& faceObject = world.CreateObject(f.name, &node);
      faceObject.transform().SetLocalPosition(f.origin);
      faceObject.transform().SetLocalRotation(f.rotation);
      faceObject.transform().SetLocalScale(f.scale);
      auto& face = faceObject.AddComponent<app::BodyPart>();
      face.width = f.width;
      face.height = f.height;
      face.skinX = f.skinX;
      face.skinY = f.skinY;
      face.isClothing = f.clothing;
      face.reversedPixel = f.reversedPixel;
      face.pixelPrefab = &cellTemplate;
    }
  }
  character.head = parts[0];
  character.body = parts[1];
  character.rightArm = parts[2];
  character.leftArm = parts[3];
  character.rightLeg = parts[4];
  character.leftLeg = parts[5];
  character.headCloth = cloths[0];
  character.bodyCloth = cloths[1];
  character.rightArmCloth = cloths[2];
  character.leftArmCloth = cloths[3];
  character.rightLegCloth = cloths[4];
  character.leftLegCloth = cloths[5];
}

EditorScene BuildEditorScene(World& world, const app::AppServices& services) {
  RegisterFrameOrder(world);

  GameObject& sceneObject = world.CreateObject("Scene");
  auto& sceneRoot = sceneObject.AddComponent<app::Scene>(&services);

  GameObject& controllerObject = world.CreateObject("Controller", &sceneObject);
  auto& controller = controllerObject.AddComponent<app::RootController>();
  GameObject& viewObject = world.CreateObject("View", &sceneObject);
  auto& view = viewObject.AddComponent<app::RootView>();
  sceneRoot.controller = &controller;
  sceneRoot.view = &view;

  GameObject& soundObject = world.CreateObject("Sound", &controllerObject);
  soundObject.AddComponent<platform::AudioSource>(services.audio);
  auto& sound = soundObject.AddComponent<app::SoundController>();
  if (services.audio)
    sound.clickSound = services.audio->LoadClip(services.assets / "sounds" / "click.wav");
  controller.sound = &sound;

  GameObject& cameraControllerObject = world.CreateObject("CameraController", &controllerObject);
  controller.camera = &cameraControllerObject.AddComponent<app::CameraController>();

  // The main camera: its placement in the scene gives the orbit's starting yaw and pitch.
  GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.transform().SetLocalRotation(engine::EulerDegrees(10.0f, 25.0f));
  view.camera = &cameraObject;

  GameObject& templates = world.CreateObject("Templates");
  templates.SetActive(false);
  app::Pixel& cellTemplate = BuildCellTemplate(world, templates);

  GameObject& characterObject = world.CreateObject("Character", &viewObject);
  auto& character = characterObject.AddComponent<app::Character>();
  view.character = &character;
  BuildCharacter(world, character, cellTemplate);

  SceneRefs refs{&world, &services, &controllerObject, &viewObject, &controller, &view, &sceneRoot};
  BuildEditorParts(refs);
  return EditorScene{&world};
}

}  // namespace app
