// Frame cost of the heaviest world the game shows, drawn by Mesa's software renderer (llvmpipe) at
// 540 x 960 on two cores: two full regions, a finished site, a station under construction, the train
// with ten cabins and a hundred flying coins. Each figure comes with a baseline frame (the same window
// drawing only the sky) measured in the same process, so the ratio stays comparable across machines.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TwoCores.h"
#include "core/GameSetup.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SdlBackend.h"
#include "engine/Time.h"
#include "world/Build.h"
#include "world/Region.h"
#include "world/Train.h"

namespace {
constexpr int kWidth = 540, kHeight = 960;

SdlBackend& window() {
  static std::unique_ptr<SdlBackend> backend = [] {
    Screen::setSize(kWidth, kHeight);
    SdlBackend::Settings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.fixedFrameSeconds = 1.0f / 30.0f;
    return SdlBackend::create(settings);
  }();
  if (!backend) std::abort();
  return *backend;
}

GameObject* instantiate(Scene& scene, const std::string& path, GameObject* parent) {
  Template prototype = Resources::loadTemplate(path);
  if (!prototype) std::abort();
  return scene.instantiate(*prototype, parent);
}

void step(Scene& scene, float seconds) {
  Time::beginFrame(seconds);
  scene.frame();
}

// The camera's views (yaw, pitch, distance; the orthographic size follows the distance, as the camera
// script sets it): the default one and the far side view, which takes in the most of the world.
struct View {
  float yaw, pitch, distance;
};
constexpr View kViews[] = {{45.0f, 40.0f, 10.0f}, {90.0f, 20.0f, 30.0f}};

// The game's own layout: regions chained along x, sites at their region's left edge.
void buildHeaviestWorld(Scene& scene, const View& view) {
  GameObject* container = scene.createObject("Region");
  GameObject* train = scene.createObject("Train");
  GameObject* target = scene.createObject("CameraTarget");
  GameObject* first = instantiate(scene, "Prefabs/Region1-1", container);
  first->addComponent<Region>()->init();
  GameObject* second = instantiate(scene, "Prefabs/Region1-2", container);
  auto* secondRegion = second->addComponent<Region>();
  secondRegion->init();
  second->setPosition({first->getComponent<Region>()->getRight() + std::abs(secondRegion->mLeft) + 1.0f, 0, 0});

  auto* finished = instantiate(scene, "Prefabs/Build1-1", container)->addComponent<Build>();
  finished->initStatic(first, train, target);
  auto* building = instantiate(scene, "Prefabs/Build3-2", container)->addComponent<Build>();
  building->init(second, train, target);
  step(scene, 0.0f);
  // Work the second site until its station is half raised, blocks still falling.
  building->mStatus = Build::kClearing;
  for (int i = 0; i < 2000 && building->getStatus() == Build::kClearing; ++i) step(scene, 0.2f);
  for (int i = 0; i < 40; ++i) step(scene, 0.2f);

  Train& trainParts = Train::getInstance();
  trainParts.setTransform(train);
  trainParts.switchLocomotive(3);
  for (int cabin = 0; cabin < 10; ++cabin) {
    trainParts.addCabin(1 + cabin % 3);
    for (int i = 0; i < 60; ++i) {
      trainParts.update();
      step(scene, 1.0f / 30.0f);
    }
  }
  train->setPosition(finished->buildPosition());

  // The completion bonus: a hundred coins in the air above the finished station.
  const glm::vec3 station = finished->buildPosition() + glm::vec3(0, 2, 2);
  for (int i = 0; i < 100; ++i) {
    GameObject* coin = instantiate(scene, "Prefabs/GoldUp", nullptr);
    coin->setPosition(station + glm::vec3(i % 10 * 0.5f - 2.5f, i / 10 * 0.3f, (i * 7) % 5 * 0.4f - 1.0f));
  }

  // The main scene's own scenery: the sea under the camera target and the balloon.
  Template mainScene = Resources::loadTemplate("Scenes/Main");
  if (!mainScene) std::abort();
  for (const char* path : {"Game/CameraTarget/Sea", "Balloon"})
    if (const GameObject* part = mainScene->find(path)) scene.instantiate(*part, target);

  // The camera as the scene sets it up, looking at the work between the two sites.
  GameObject* eye = scene.createObject("Main Camera");
  eye->setTag("MainCamera");
  auto* camera = eye->addComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = view.distance;
  camera->nearClipPlane = -5.0f;
  camera->backgroundColor = {0.60f, 0.82f, 0.97f, 1.0f};
  const glm::quat rotation = quatFromEuler({view.pitch, view.yaw, 0.0f});
  eye->setRotation(rotation);
  const glm::vec3 lookAt = view.distance > 10.0f ? (finished->buildPosition() + building->buildPosition()) * 0.5f
                                                 : finished->buildPosition();
  eye->setPosition(lookAt + rotation * glm::vec3(0, 0, -view.distance));
  target->setPosition(lookAt);
}

double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// CPU time of the whole process (the game's thread and the rasteriser's), in milliseconds.
double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds per frame, drawing and waiting for the rasteriser, over `frames` frames.
std::vector<double> frameTimes(int frames) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) ms.push_back(window().drawAndFinish());
  return ms;
}

double baselineMilliseconds() {
  Scene sky;
  Scene::setCurrent(&sky);
  GameObject* eye = sky.createObject("Main Camera");
  eye->setTag("MainCamera");
  eye->addComponent<Camera>();
  frameTimes(10);  // the rasteriser compiles its shaders on first use
  const std::vector<double> ms = frameTimes(60);
  sky.clear();
  Scene::setCurrent(&Engine::instance().scene());
  return medianOf(ms);
}

// Argument: the view, drawn without edge smoothing.
void BM_HeaviestWorldFrame(benchmark::State& state) {
  window().renderer().setEdgeSmoothing(EdgeSmoothing::None);
  const double baseline = baselineMilliseconds();
  Scene& scene = Engine::instance().scene();
  Scene::setCurrent(&scene);
  buildHeaviestWorld(scene, kViews[state.range(0)]);
  frameTimes(10);
  std::vector<double> ms;
  const double cpuBefore = processCpuMilliseconds();
  for (auto _ : state) ms.push_back(window().drawAndFinish());
  const double cpuPerFrame = (processCpuMilliseconds() - cpuBefore) / static_cast<double>(ms.size());
  const Renderer::Stats stats = window().renderer().lastFrame();
  // RENDER_BENCH_SCREENSHOT=file.png keeps a picture of each measured view as VIEW-file.png.
  if (const char* shot = std::getenv("RENDER_BENCH_SCREENSHOT"))
    window().saveScreenshot(std::to_string(state.range(0)) + "-" + shot);
  const double median = medianOf(ms);
  state.counters["fps"] = 1000.0 / median;
  state.counters["frame_ms"] = median;
  state.counters["best_ms"] = *std::min_element(ms.begin(), ms.end());
  state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["cpu_ms"] = cpuPerFrame;  // all threads; at most twice the frame time on two cores
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["shadow_casters"] = stats.shadowCasters;
  state.counters["shadow_map"] = stats.shadowMapSize;
  state.counters["world_px"] = stats.worldWidth * stats.worldHeight;
  state.counters["objects"] = static_cast<double>(scene.liveObjectCount());
  state.counters["baseline_ms"] = baseline;
  state.counters["ratio"] = median / baseline;
  scene.clear();
}
BENCHMARK(BM_HeaviestWorldFrame)->ArgName("view")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(120);

// Arguments: the view, and the form of edge smoothing. Its cost is measured against the same world drawn
// without it, in alternating runs of frames (one iteration is one pair), so the load of the moment falls on
// both sides alike: cost_ms is the median over the pairs of (smoothed - plain) median frame times.
void BM_EdgeSmoothingCost(benchmark::State& state) {
  constexpr int kFramesPerRun = 12, kSettleFrames = 3;
  Renderer& renderer = window().renderer();
  Scene& scene = Engine::instance().scene();
  Scene::setCurrent(&scene);
  buildHeaviestWorld(scene, kViews[state.range(0)]);
  const auto form = static_cast<EdgeSmoothing>(state.range(1));
  std::vector<double> plainAll, smoothAll, costs;
  const auto run = [&](EdgeSmoothing use, std::vector<double>& all) {
    renderer.setEdgeSmoothing(use);
    frameTimes(kSettleFrames);  // a changed form makes its images and programs first
    const std::vector<double> ms = frameTimes(kFramesPerRun);
    all.insert(all.end(), ms.begin(), ms.end());
    return medianOf(ms);
  };
  for (auto _ : state) {
    const double plain = run(EdgeSmoothing::None, plainAll);
    costs.push_back(run(form, smoothAll) - plain);
  }
  const Renderer::Stats stats = renderer.lastFrame();
  if (const char* shot = std::getenv("RENDER_BENCH_SCREENSHOT"))
    window().saveScreenshot(std::to_string(state.range(0)) + "-" + edgeSmoothingName(form) + "-" + shot);
  state.counters["plain_ms"] = medianOf(plainAll);
  state.counters["smooth_ms"] = medianOf(smoothAll);
  state.counters["cost_ms"] = medianOf(costs);
  state.counters["cost_min"] = *std::min_element(costs.begin(), costs.end());
  state.counters["cost_max"] = *std::max_element(costs.begin(), costs.end());
  state.counters["ratio"] = medianOf(smoothAll) / medianOf(plainAll);
  state.counters["samples"] = stats.samples;
  state.counters["edges"] = stats.smoothedEdges;
  renderer.setEdgeSmoothing(EdgeSmoothing::None);
  scene.clear();
}
BENCHMARK(BM_EdgeSmoothingCost)
    ->ArgNames({"view", "form"})
    ->ArgsProduct({{0, 1}, {static_cast<int>(EdgeSmoothing::Multisample), static_cast<int>(EdgeSmoothing::EdgeLines)}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
}  // namespace

int main(int argc, char** argv) {
  limitToTwoCores();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Resources::setRoot(TRACKFALL_ASSET_DIR);
  GameSetup::registerComponents();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
