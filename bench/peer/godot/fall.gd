# A body of 300 capsules falling onto a floor, one 60 Hz physics frame per iteration: the same
# work as bench/peer/CapsuleFallBench.cpp. Run with --fixed-fps 60, the main loop runs its
# frames back to back, each one physics step and one idle step; the time between two physics
# iterations is one whole frame. Prints "mean_us=... p50_us=... p95_us=... rest_y=..." for the
# 600 frames after the one that builds the bodies (rest_y: where the body came to rest).
extends SceneTree

const CAPSULES = 300
const FRAMES = 600

var times = []
var frame = 0
var last = 0
var body


func _init():
	var floor_body = StaticBody.new()
	var floor_shape = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = Vector3(20, 0.5, 20)
	floor_shape.shape = box
	floor_body.add_child(floor_shape)
	floor_body.translation = Vector3(0, -0.5, 0)
	root.add_child(floor_body)

	body = RigidBody.new()
	for i in range(CAPSULES):
		var row = i / 30
		var along = i % 30 if row % 2 == 0 else 29 - i % 30
		var shape = CollisionShape.new()
		var capsule = CapsuleShape.new()
		# Godot's capsule lies along z; its height leaves out the two caps.
		capsule.radius = 0.15
		capsule.height = 1.7
		shape.shape = capsule
		shape.translation = Vector3(-2.9 + 0.2 * along, 6.0 - 0.4 * row, 0)
		body.add_child(shape)
	root.add_child(body)


func _iteration(_delta):
	var now = OS.get_ticks_usec()
	frame += 1
	if frame > 2:
		times.append(now - last)
	last = now
	if times.size() >= FRAMES:
		report()
		quit()
	return false


func report():
	var sorted = times.duplicate()
	sorted.sort()
	var total = 0.0
	for t in sorted:
		total += t
	var n = sorted.size()
	var p50 = sorted[int(ceil(0.5 * n)) - 1]
	var p95 = sorted[int(ceil(0.95 * n)) - 1]
	print("mean_us=%f p50_us=%f p95_us=%f rest_y=%f" % [total / n, p50, p95, body.translation.y])
