# The layer order, written once: lowest first, each layer naming the layers it uses. A layer may
# include the headers of the layers it names and of theirs (the closure), nothing else; a DEPS
# entry must name a layer declared above it, so dependencies point down only. The main build
# makes one static library per layer from it (cmake/ZanthLayers.cmake), the fuzz build compiles
# the layers its targets reach from it, and the layer test checks every include against it.
# Third-party packages a layer links come under PACKAGES.
#
# A layer that holds several concepts is split into rooms (zp_declare_room, after its layer): a room
# may include the headers of the rooms of its layer it names, each declared above it, and of the
# layers its layer uses. docs/architecture.md says what each room holds.
zp_declare_layer(platform PACKAGES fmt::fmt OpenSSL::Crypto SQLite::SQLite3 PkgConfig::LZ4 PkgConfig::CURL PkgConfig::FREETYPE PkgConfig::ENET
                 nlohmann_json::nlohmann_json PNG::PNG Threads::Threads)
zp_declare_room(platform/math)
zp_declare_room(platform/time)
zp_declare_room(platform/screen)
zp_declare_room(platform/log)
zp_declare_room(platform/routines USES platform/time platform/log)
zp_declare_room(platform/scene USES platform/math platform/log platform/routines)
zp_declare_room(platform/scenes USES platform/log platform/routines platform/scene)
zp_declare_room(platform/runtime USES platform/time platform/screen platform/routines platform/scene platform/scenes)
zp_declare_room(platform/prefs USES platform/log)
zp_declare_room(platform/crypto)
zp_declare_room(platform/random USES platform/crypto)
zp_declare_room(platform/codec USES platform/crypto)
zp_declare_room(platform/files USES platform/log platform/codec)
zp_declare_room(platform/net USES platform/codec)
zp_declare_room(platform/http)
zp_declare_room(platform/browser USES platform/log)
zp_declare_room(platform/udp USES platform/crypto platform/codec)
zp_declare_room(platform/resources USES platform/scene platform/files)
zp_declare_room(platform/render USES platform/math platform/screen platform/scene platform/resources)
zp_declare_room(platform/content USES platform/files)
zp_declare_room(platform/anim USES platform/math platform/time platform/scene platform/runtime platform/render platform/content)
zp_declare_room(platform/particles USES platform/math platform/time platform/scene platform/runtime platform/render platform/content)
zp_declare_room(platform/audio USES platform/time platform/scene platform/render platform/content)
zp_declare_room(platform/video USES platform/time platform/scene platform/render)
zp_declare_room(platform/scenefiles USES platform/math platform/log platform/time platform/scene platform/runtime platform/content
                platform/files platform/resources platform/render platform/anim platform/particles platform/audio)
zp_declare_room(platform/input USES platform/math)
# The real window, GL renderer, audio and input devices: the program and its tests link it; no layer
# of the game does, so everything else stays headless.
zp_declare_layer(backend DEPS platform PACKAGES PkgConfig::SDL2 PkgConfig::EPOXY PNG::PNG)
zp_declare_layer(simulation DEPS platform)
zp_declare_room(simulation/physics)
zp_declare_room(simulation/rules USES simulation/physics)
zp_declare_room(simulation/seats USES simulation/physics)
zp_declare_room(simulation/ai USES simulation/physics simulation/rules simulation/seats)
zp_declare_layer(app DEPS platform)
zp_declare_layer(input DEPS app)
zp_declare_layer(profile DEPS app)
zp_declare_room(profile/device)
zp_declare_room(profile/adverts USES profile/device)
zp_declare_room(profile/textures USES profile/device)
zp_declare_room(profile/store USES profile/device)
zp_declare_room(profile/progress USES profile/store profile/device)
zp_declare_layer(ui DEPS profile input)
zp_declare_room(ui/audio)
zp_declare_room(ui/effects USES ui/audio)
zp_declare_room(ui/text USES ui/audio ui/effects)
zp_declare_room(ui/meshes USES ui/text ui/audio ui/effects)
zp_declare_room(ui/buttons USES ui/text ui/audio ui/effects)
zp_declare_room(ui/common USES ui/text ui/buttons)
zp_declare_room(ui/keyboard USES ui/common ui/text ui/buttons ui/audio ui/effects)
zp_declare_room(ui/indicators USES ui/meshes ui/buttons ui/text ui/audio ui/effects)
zp_declare_room(ui/popups USES ui/keyboard ui/indicators ui/common ui/text ui/buttons ui/audio ui/effects)
zp_declare_room(ui/selectors USES ui/meshes ui/indicators ui/common ui/text ui/buttons ui/audio ui/effects)
zp_declare_room(ui/decorations USES ui/text ui/audio ui/effects)
zp_declare_room(ui/tables USES ui/common ui/indicators ui/text ui/buttons ui/audio ui/effects)
zp_declare_room(ui/help USES ui/text ui/buttons ui/audio ui/effects)
zp_declare_room(ui/pause USES ui/buttons ui/text ui/audio ui/effects)
zp_declare_layer(presentation DEPS ui simulation)
zp_declare_room(presentation/audio)
zp_declare_room(presentation/fx USES presentation/audio)
zp_declare_room(presentation/transitions USES presentation/audio)
zp_declare_room(presentation/balls)
zp_declare_room(presentation/venue USES presentation/audio presentation/fx presentation/balls)
zp_declare_room(presentation/camera USES presentation/venue)
zp_declare_room(presentation/counters)
zp_declare_room(presentation/hud USES presentation/balls presentation/counters)
zp_declare_room(presentation/content USES presentation/balls presentation/venue presentation/camera)
zp_declare_layer(online DEPS profile simulation)
zp_declare_room(online/http)
zp_declare_room(online/link USES online/http)
zp_declare_room(online/lobby USES online/http online/link)
zp_declare_room(online/sync USES online/link)
zp_declare_room(online/pairing USES online/http online/link online/lobby)
zp_declare_layer(match DEPS presentation online)
zp_declare_layer(screens DEPS ui)
zp_declare_room(screens/text)
zp_declare_room(screens/backgrounds)
zp_declare_room(screens/framework USES screens/text screens/backgrounds)
zp_declare_layer(frontend_screens DEPS match screens)
zp_declare_room(frontend_screens/panel)
zp_declare_room(frontend_screens/trophies)
zp_declare_room(frontend_screens/tables)
zp_declare_layer(frontend DEPS frontend_screens)
zp_declare_room(frontend/controller)
zp_declare_layer(sequencer DEPS frontend online)
# The composition root: the program's service wiring, which tests and tools link.
zp_declare_layer(game DEPS sequencer input)
# Headless whole matches through the composition root's scene flow: the one match driver that the
# program's match commands and their tests play through.
zp_declare_layer(harness DEPS game)

# The layers whose closure the fuzz targets are built from (the profile's readers, the input and
# simulation layers the program's layout and replay readers use, the online side's readers of server
# replies and its message frame, which the game and chain servers' packet handler shares, and the
# venue catalogue of the presentation layer).
set(ZP_FUZZ_TOP_LAYER profile input simulation online presentation)
